#pragma once
// Shortcuts on a transform: single components of position, angles and scale, a deep child search by
// name, partial activation of children, facing a target, and child lists.
// Angles are Euler angles in degrees; scale is the local scale.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <optional>
#include <string_view>
#include <vector>

namespace StudioZorvik::TransformExt {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

/// Position becomes (x, y, current z); the vector's z is ignored.
void SetPos2D(Transform* trans, Vector3 position);
void SetPos2D(Transform* trans, float xPos, float yPos);
/// Local position becomes (x, y, current local z).
void SetLocalPos2D(Transform* trans, Vector2 position);
void SetLocalPos2D(Transform* trans, float xPos, float yPos);
void SetPosX(Transform* trans, float value);
void SetPosY(Transform* trans, float value);
void SetLocalPosX(Transform* trans, float value);
void SetLocalPosY(Transform* trans, float value);
void SetLocalPosZ(Transform* trans, float value);
/// Replace one component of the world angles.
void SetAngleX(Transform* trans, float angle);
void SetAngleY(Transform* trans, float angle);
void SetAngleZ(Transform* trans, float angle);
void SetLocalAngleZ(Transform* trans, float angle);
/// Scale becomes (value, value, current z scale).
void SetScaleOneValue(Transform* trans, float value);
void SetLocalScale2D(Transform* trans, Vector2 scale);
void SetLocalScale2D(Transform* trans, float xScale, float yScale);

/// The direct child named aName (inactive ones too); otherwise the first match of each child's own
/// search, in index order. So direct children win over deeper matches.
Transform* FindDeepChild(const Transform* aParent, std::string_view aName);

void SetActiveChildren(Transform* trans, bool isActive);
/// Children from..to-1 get isActive, children from `to` on the opposite; those below `from` stay.
void SetActiveChildren(Transform* trans, bool isActive, int from, int to);

/// Turns about the vertical axis only, towards the target. The deviation does not change the result.
void LookAtX(Transform* trans, const Transform* targetTRA, float deviationValue);
/// Turns its world rotation towards the target, flattened to the horizontal plane, by lerpSpeed (0..1);
/// setOthersToZero keeps only the y angle afterwards.
void LookAtY(Transform* trans, const Transform* targetTRA, float lerpSpeed, bool setOthersToZero = false);
/// The same flattened facing applied to the local rotation.
void LookAtLocalY(Transform* trans, const Transform* targetTRA, float lerpSpeed);
/// Faces the target in the x-y plane (plus deviationValue degrees about z): time 0 sets the facing at
/// once, time 1 leaves the rotation unchanged.
void LookAtZ(Transform* trans, const Transform* targetTRA, float deviationValue, float time);
void LookAtZ(Transform* trans, const Transform* targetTRA, float deviationValue, bool isLerp, float time);

/// Parents the child under the transform, keeping the child's world pose.
void AddChild(Transform* trans, Transform* child);
/// Position zero and rotation identity; scale stays.
void Reset(Transform* trans);
/// False without a parent.
bool IsLastChild(const Transform* trans);
Transform* GetFirstChild(const Transform* trans);
Transform* GetLastChild(const Transform* trans);
/// Children 0..count-1; none when count is 0 or there are fewer children.
std::optional<std::vector<Transform*>> GetFirstChildren(const Transform* trans, int count);
/// The last `count` children in index order; none when count is 0 or there are fewer children.
std::optional<std::vector<Transform*>> GetLastChildren(const Transform* trans, int count);

/// The centre of the box around the world bounds of the subtree's renderers (active objects only, the
/// transform's own first); the transform's position when there are none.
Vector3 GetCenter(const Transform* trans);

/// The box around the world bounds of the subtree's renderers (inactive objects too when asked); none
/// when there are none.
std::optional<engine::Bounds> GetRendererBounds(const Transform* trans, bool includeInactive = false);
/// Scales the object so that the largest side of its renderers' box is `size`, then moves it so that
/// the box is centred on `centre` (a stand, a preview spot). Nothing happens without renderers.
void FitAndCentre(Transform* trans, float size, Vector3 centre, bool includeInactive = false);

} // namespace StudioZorvik::TransformExt
