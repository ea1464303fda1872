/*
 * Finds a grade by comparing the text with each enumerator's name, "_PLUS" written as "+"; the
 * text "NONE" is rejected too.
 */
#include "ui/display/rank_grade.h"

#include "base/format.h"
#include "base/strings.h"
#include "foundation/debug.h"

RANK_GRADE CUtilUI::ParseRankGrade(std::string_view name) {
    for (const RANK_GRADE grade : EnumValues<RANK_GRADE>()) {
        if (grade != RANK_GRADE::NONE && Replace(EnumName(grade), "_PLUS", "+") == name) return grade;
    }

    CDebug::LogError(Format("Invalid RankName : {0}", name));
    return RANK_GRADE::NONE;
}
