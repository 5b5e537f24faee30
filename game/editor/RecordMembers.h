#pragma once
// One member of a stage object's record, read from and written into the record's JSON text, for
// the editor's panel: StageObjectCatalogue describes each member (its name, its type, for an
// enumeration the names of its choices), and these read and write a value of that type.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "game/level/StageObjectCatalogue.h"
#include "platform/math/MathTypes.h"

// Int and Enum members hold an int (an Enum's is the index of its choice), Float a float, Vec2,
// Vec3 and Quat their vectors.
using MemberValue = std::variant<int, float, Vector2, Vector3, Quaternion>;

namespace RecordMembers {

// The member's value in `record`; nothing when the record does not parse, lacks the member or
// holds something else under its name.
std::optional<MemberValue> Read(std::string_view record, const RecordField& field);
// `record` with the member set to `value`, the other members as they were. False, with `why`,
// when the value is not of the member's type, is not finite, is no choice of an enumeration,
// or when the record does not parse.
bool Write(std::string& record, const RecordField& field, const MemberValue& value,
           std::string& why);
// The value of an enumeration's choice by its name; nothing for a name it does not have.
std::optional<int> Choice(const RecordField& field, std::string_view name);

}  // namespace RecordMembers
