#pragma once
// The engine's vector, quaternion, colour and matrix types: glm's float types
// under the names engine and game code use. Axis convention: see Euler.h.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
// Linear RGBA, each channel 0..1.
using Color = glm::vec4;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

}  // namespace eng
