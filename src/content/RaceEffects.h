#pragma once
// The race scene's effects: the pool of dust-and-spark bursts at the belt's
// drop edge, fed by the trigger behind the belt, and the race camera's shake
// on big hits. Built by the race scene as it builds the belt and the camera.

namespace eng {
class SceneObject;
class Transform;
class VirtualCamera;
class World;
}  // namespace eng

namespace runmat::content {

class RaceSceneRefs;

// The burst pool under root; needs refs.endOfRunmatTrigger.
void BuildFallBursts(eng::World& world, eng::Transform* root, RaceSceneRefs& refs);
// A shake on the camera driver's object, fed by the belt's hits; the shake
// goes to refs.cameraShake (the switch for views that must stay still).
void BuildCameraShake(eng::SceneObject& cameraObject, eng::VirtualCamera& camera,
                      RaceSceneRefs& refs);

}  // namespace runmat::content
