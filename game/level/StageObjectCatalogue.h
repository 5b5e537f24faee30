#pragma once
// Every stage-object template the game has, by the identifier stage assets use for it (the
// template is "LevelObjects/" + ID), with the shape of its record, so that stage assets can be
// checked before they ship. The level builder itself does not consult it: it builds whatever is
// registered and skips the rest.
#include <span>
#include <string_view>

#include "game/level/StageObjectLimits.h"

// Enum: an integer stored as its value, one of the field's named choices (the value is the
// choice's index).
enum class RecordFieldType { Int, Float, Vec2, Vec3, Quat, Enum };

struct RecordField {
    std::string_view name;
    RecordFieldType type;
    bool nonNegative = false;  // a length, a count or a duration
    // The largest size a number (or each component of a vector) may have; 0 for no limit. The
    // objects hold their values to the same limits when a record goes beyond them.
    float limit = 0.0f;
    // For an Enum: the names of its values 0, 1, ...
    std::span<const std::string_view> choices = {};
};

struct StageObjectKind {
    std::string_view ID;
    std::string_view description;
    // The record's members in declaration order, which is the order ExportData writes them in.
    // Every record opens with the object's world position and its rotation, in that order.
    std::span<const RecordField> record;

    std::string_view positionMember() const { return record[0].name; }
    std::string_view rotationMember() const { return record[1].name; }
    const RecordField* Member(std::string_view name) const;
};

class StageObjectCatalogue {
public:
    static std::span<const StageObjectKind> Entries();
    // Null for an identifier that is not in the catalogue.
    static const StageObjectKind* Find(std::string_view ID);
};
