#include "game/kit/interpolator_value.h"

#include <cstring>

namespace vt {

double InterpolatorValue(TVInterpolatorValueKind kind, const void* value)
{
    if (value == nullptr)
        return 0;
    // memcpy: the event's address need not be aligned for the kind.
    switch (kind) {
    case TVInterpolatorValueKind::Single: {
        float single = 0;
        std::memcpy(&single, value, sizeof single);
        return single;
    }
    case TVInterpolatorValueKind::Double: {
        double dbl = 0;
        std::memcpy(&dbl, value, sizeof dbl);
        return dbl;
    }
    }
    return 0;
}

}  // namespace vt
