#pragma once
// Vectors and quaternions as the game's records store them: their f32
// components in order, x first.

#include "core/file/stream.h"
#include "core/math/math_quaternion.h"
#include "core/math/math_vector.h"

namespace vt {

inline Vector3 ReadVector3(TVStream& stream)
{
    Vector3 v;
    v.x = stream.ReadF32();
    v.y = stream.ReadF32();
    v.z = stream.ReadF32();
    return v;
}

inline Quaternion ReadQuaternion(TVStream& stream)
{
    Quaternion q;
    q.x = stream.ReadF32();
    q.y = stream.ReadF32();
    q.z = stream.ReadF32();
    q.w = stream.ReadF32();
    return q;
}

}  // namespace vt
