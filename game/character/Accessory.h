#pragma once
// Accessory: how an accessory's look stands when it is shown on its own. The showroom popups and the
// reward views place it by `InShowroomTransform`; on the lane it stands by `InLevelTransform` and
// spins about `InLevelLocalRotationAxis`. Every accessory template carries one (written with the
// templates by tools/make_shop_stage.py). Data only, so the level's item placer reads it too.

#include "game/core/CharacterDataManager.h"
#include "game/core/records/ShopTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace StudioZorvik::SkinSystem {

/// An axis of an object's own.
ZORVIK_ENUM(RotationAxis, int, X = 0, Y = 1, Z = 2);

/// A local pose: position, rotation as Euler degrees, scale.
struct TransformData {
    engine::Vector3 Position;
    engine::Vector3 Rotation;
    engine::Vector3 Scale{1, 1, 1};
};

class Accessory : public engine::Component {
public:
    /// Carried with the look ("SubShopType" and "ParentType" in the files); nothing reads them.
    SubShopType subShopType = SubShopType::Hot;
    AccessoryParentType parentType = AccessoryParentType::Head;
    /// Local pose of the look alone in a popup or on a showroom stand.
    TransformData InShowroomTransform;
    /// Local scale and rotation of the look standing on the lane (its position is the lane point's).
    TransformData InLevelTransform;
    /// The axis the look spins about on the lane.
    RotationAxis InLevelLocalRotationAxis = RotationAxis::Y;
};

} // namespace StudioZorvik::SkinSystem
