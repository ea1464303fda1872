#include "ui/display/growth_checks.h"

int CUtilUI::DetachmentLevelMaxCount(int level) {
    switch (level) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return 0;
    }
}
