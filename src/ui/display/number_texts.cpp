#include "ui/display/number_texts.h"

#include "base/format.h"

std::string CUtilUI::GetNumberText(int64_t value) { return Format("{0:N0}", value); }

std::string CUtilUI::GetPersentText(float value) { return Format("{0:f1}%", value); }
