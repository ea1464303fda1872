#pragma once

#include "base/reflect.h"

// These are in a header on purpose: only the build's generated list registers them.

struct SampleRecord {
    int ID = 0;
    std::string Name;
    REFLECT(SampleRecord, ID, Name)
};

namespace Samples {

class Outer {
    struct Hidden : SampleRecord {
        bool Flag = false;
        REFLECT(Hidden, Flag)
    };

    Hidden m_Hidden;
    REFLECT(Outer, m_Hidden)
};

}  // namespace Samples

template <class T>
struct SampleBox {
    T Boxed{};
    REFLECT(SampleBox, Boxed)
};
