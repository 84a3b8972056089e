/*
 * Names the three grades and splits the templates into three consecutive ranges, so 7 templates
 * give [0, 2), [2, 4) and [4, 7).
 */
#include "game/assets/road_grade.h"

#include <algorithm>

namespace zestrun {

std::string_view GradeName(RoadGrade grade) {
    switch (grade) {
        case RoadGrade::Easy:
            return "Easy";
        case RoadGrade::Medium:
            return "Medium";
        case RoadGrade::Hard:
            return "Hard";
    }
    return "";
}

GradeRange RangeOf(RoadGrade grade, int count) {
    // A negative count acts as zero, which makes all three ranges empty.
    const int n = std::max(count, 0);
    switch (grade) {
        case RoadGrade::Easy:
            return {0, n / 3};
        case RoadGrade::Medium:
            return {n / 3, (2 * n) / 3};
        case RoadGrade::Hard:
            return {(2 * n) / 3, n};
    }
    return {};
}

}  // namespace zestrun
