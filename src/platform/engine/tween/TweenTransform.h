/// @file TweenTransform.h
/// Tweens of a Transform: move, jump, path, scale, rotate. Each dies with the
/// transform's GameObject. World variants work on world values, Local ones on
/// values relative to the parent.
#pragma once

#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/tween/TweenHandle.h"

namespace engine {

/// How a rotation tween reaches its end angles.
enum class RotateMode {
    Fast,           ///< the shortest way to the end orientation (at most 180°)
    FastBeyond360,  ///< each Euler angle turns from its start to the end value, 600° included
    LocalAxisAdd,   ///< adds the angles about the object's own axes
    WorldAxisAdd,   ///< adds the angles about the axes of the space the tween works in
};

enum class PathType {
    Linear,      ///< straight segments between the waypoints
    CatmullRom,  ///< a smooth curve through every waypoint
};

// Moves -------------------------------------------------------------------

Tween DOMove(Transform& t, Vector3 end, float duration);
Tween DOMoveX(Transform& t, float end, float duration);
Tween DOMoveY(Transform& t, float end, float duration);
Tween DOMoveZ(Transform& t, float end, float duration);
Tween DOLocalMove(Transform& t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform& t, float end, float duration);
Tween DOLocalMoveY(Transform& t, float end, float duration);
Tween DOLocalMoveZ(Transform& t, float end, float duration);

/// Travels to `end` in `jumps` parabolic hops of height `power` (straight up
/// from the line between the hop's ends); the tween's ease maps the whole trip.
Tween DOJump(Transform& t, Vector3 end, float power, int jumps, float duration);
Tween DOLocalJump(Transform& t, Vector3 end, float power, int jumps, float duration);

/// Travels at even speed from the current position through `waypoints`
/// (the last is the end). `resolution` is the number of samples per segment
/// used to even out the speed along a curve.
Tween DOPath(Transform& t, std::vector<Vector3> waypoints, float duration,
             PathType type = PathType::CatmullRom, int resolution = 10);
Tween DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::CatmullRom, int resolution = 10);

// Scale (always the local scale) --------------------------------------------

Tween DOScale(Transform& t, float end, float duration);
Tween DOScale(Transform& t, Vector3 end, float duration);
Tween DOScaleX(Transform& t, float end, float duration);
Tween DOScaleY(Transform& t, float end, float duration);
Tween DOScaleZ(Transform& t, float end, float duration);

// Rotation (Euler degrees) ----------------------------------------------------

Tween DORotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
/// The shortest way to `end`.
Tween DORotateQuaternion(Transform& t, Quaternion end, float duration);
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float duration);

// Punches and shakes (local values; see TweenShake.h for the shapes) --------

Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);
/// `punch` in Euler degrees.
Tween DOPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
/// `strength` in Euler degrees.
Tween DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

/// Kills the tweens of this transform's GameObject.
int DOKill(const Transform& t, bool complete = false);

}  // namespace engine
