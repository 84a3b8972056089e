// Reading and writing the WAV files the mix report works on: PCM 16-bit or
// 32-bit float, any number of interleaved channels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zestrun::bench {

// Holds interleaved audio in memory and moves it to and from RIFF files. WriteWav emits a fixed
// header and then the floats as they are; ReadWav loads the whole file, walks its chunks and turns
// either accepted sample format into floats. ReadWav appends to the samples, so it expects a Wav
// that holds none.
struct Wav {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, in [-1, 1]
};

inline bool WriteWav(const std::string& path, const Wav& wav) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(wav.samples.size() * 4);
    const auto put32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    const auto put16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. With 100 samples, bytes is 400 and this is 436, in a file of 444.
    put32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(16);
    put16(3);  // IEEE float
    put16(static_cast<std::uint16_t>(wav.channels));
    put32(static_cast<std::uint32_t>(wav.sampleRate));
    put32(static_cast<std::uint32_t>(wav.sampleRate * wav.channels * 4));
    put16(static_cast<std::uint16_t>(wav.channels * 4));
    put16(32);
    std::fwrite("data", 1, 4, f);
    put32(bytes);
    std::fwrite(wav.samples.data(), 4, wav.samples.size(), f);
    return std::fclose(f) == 0;
}

// Reads the fmt and data chunks; false with `error` set on anything else.
inline bool ReadWav(const std::string& path, Wav& wav, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return error = "cannot open " + path, false;
    std::vector<unsigned char> all;
    unsigned char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) all.insert(all.end(), buffer, buffer + n);
    std::fclose(f);
    if (all.size() < 12 || std::memcmp(all.data(), "RIFF", 4) || std::memcmp(all.data() + 8, "WAVE", 4))
        return error = path + " is not a WAV file", false;
    // Low byte first whatever the host's order: 0x44 then 0xAC gives 44100.
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(all[at] | all[at + 1] << 8); };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    unsigned format = 0, bits = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= all.size();) {
        const unsigned size = u32(at + 4);
        const std::size_t body = at + 8;
        // A data size larger than the file is cut to the bytes present, and the loops below drop a
        // trailing partial sample.
        const std::size_t end = std::min<std::size_t>(all.size(), body + size);
        // A shorter fmt chunk is skipped, and so is any data chunk before a usable fmt, which ends
        // in the error at the bottom.
        if (!std::memcmp(all.data() + at, "fmt ", 4) && size >= 16) {
            format = u16(body);
            wav.channels = static_cast<int>(u16(body + 2));
            wav.sampleRate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // extensible: the sub-format's tag
            haveFormat = true;
        } else if (!std::memcmp(all.data() + at, "data", 4) && haveFormat) {
            // Dividing by 32768 maps -32768 to -1 and 32767 to just under 1.
            if (format == 1 && bits == 16)
                for (std::size_t i = body; i + 2 <= end; i += 2)
                    wav.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) / 32768.0f);
            else if (format == 3 && bits == 32)
                for (std::size_t i = body; i + 4 <= end; i += 4) {
                    float x;
                    std::memcpy(&x, all.data() + i, 4);
                    wav.samples.push_back(x);
                }
            else
                return error = path + ": only 16-bit PCM and 32-bit float are read", false;
            // The first data chunk ends the walk, even when it is empty.
            return wav.channels > 0 || (error = path + ": no channels", false);
        }
        // Chunks start on even offsets: a 5-byte body is followed by one pad byte.
        at = body + size + (size & 1);
    }
    return error = path + " has no data chunk", false;
}

}  // namespace zestrun::bench
