// The manual page documents every flag of --help, and no flag that --help does not know.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/options.h"

namespace {

// The flags of a text, written as in --help ("--size", "-h"): every one on the given lines.
std::set<std::string> Flags(const std::vector<std::string>& lines) {
    static const std::regex flag(R"((^|[\s,(])(--?[a-z][a-z-]*))");
    std::set<std::string> flags;
    for (const std::string& line : lines)
        for (std::sregex_iterator i(line.begin(), line.end(), flag), end; i != end; ++i) flags.insert((*i)[2]);
    return flags;
}

// The option column of --help: lines that start with two spaces and a dash, up to the description.
std::vector<std::string> HelpOptionLines(const std::string& usage) {
    std::vector<std::string> lines;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  -", 0) == 0) lines.push_back(line.substr(0, line.find("  ", 2)));
    return lines;
}

// The tag lines of the page's OPTIONS section (the line after each .TP), troff's "\-" read as "-".
std::vector<std::string> ManOptionLines(std::istream& page) {
    std::vector<std::string> lines;
    bool inOptions = false, tag = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (tag) lines.push_back(std::regex_replace(line, std::regex(R"(\\-)"), "-"));
        tag = line == ".TP";
    }
    return lines;
}

TEST(ManPage, ListsTheFlagsOfHelp) {
    std::ifstream page(ZESTRUN_MAN_PAGE);
    ASSERT_TRUE(page) << "cannot read " << ZESTRUN_MAN_PAGE;
    const std::set<std::string> help = Flags(HelpOptionLines(zestrun::UsageText()));
    const std::set<std::string> man = Flags(ManOptionLines(page));
    ASSERT_TRUE(help.contains("--headless")) << "the option column of --help was not read";
    EXPECT_EQ(man, help) << "packaging/zestrun.6.in and UsageText() in app/options.cpp name different flags";
}

// Every flag --help lists is one the parser takes (with a value where it needs one).
TEST(ManPage, HelpListsOnlyFlagsTheParserTakes) {
    for (const std::string& flag : Flags(HelpOptionLines(zestrun::UsageText()))) {
        zestrun::Options options;
        std::string error;
        const bool bare = zestrun::ParseOptions({flag}, options, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << flag << ": " << error;
        if (!bare) {
            EXPECT_NE(error.find("needs"), std::string::npos) << flag << ": " << error;
        }
    }
}

}  // namespace
