// The grades of road blocks: a block's grade is given by its place among the templates, easiest first.
#pragma once

#include <string_view>

namespace zestrun {

// A grade of road blocks; the value is the `inx` of RoadManager::FillRoadArray.
enum class RoadGrade { Easy = 1, Medium = 2, Hard = 3 };

std::string_view GradeName(RoadGrade grade);  // "Easy", "Medium", "Hard"

// The block indices [first, last) of `grade` among `count` templates.
struct GradeRange {
    int first = 0;
    int last = 0;
    bool contains(int index) const { return index >= first && index < last; }
    int size() const { return last - first; }
};
GradeRange RangeOf(RoadGrade grade, int count);

}  // namespace zestrun
