#include "engine/core/math.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz, read back from the rotation matrix.
    // x comes from atan2 of its sine and cosine, not asin of the sine, which
    // loses a few hundredths of a degree next to +-90.
    const float sinX = 2.0f * (w * x - y * z);
    const float cosXsinY = 2.0f * (x * z + w * y);
    const float cosXcosY = 1.0f - 2.0f * (x * x + y * y);
    const float cosX = std::sqrt(cosXsinY * cosXsinY + cosXcosY * cosXcosY);
    const float ex = std::atan2(sinX, cosX);
    float ey = 0.0f;
    float ez = 0.0f;
    // Below this, y and z drown in rounding; above it, treating the rotation
    // as straight up or down would be off by more (about 0.02 degrees at most).
    if (cosX > 3e-4f) {
        ey = std::atan2(cosXsinY, cosXcosY);
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Looking straight up or down: y and z turn about the same axis.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

}  // namespace engine
