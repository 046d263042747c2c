#pragma once

#include <string_view>

#include "engine/data/Fields.h"

namespace parapet {

// Reads the members of one JSON object into a record (a struct with `void Reflect(Fields&)`),
// for small texts from outside the game such as a platform's settings. The record is changed
// only where the text holds a member; members no field asks for are left alone, since the
// sender may add its own. Plain kinds only: bools, whole numbers, floats and strings.
// Faults are logged naming `label` and the member: "<label>: not valid JSON: ...",
// "<label>: expected <what>", "<label>: field 'x': needs true or false". Every member is
// still read, so one text shows all its faults; false when there was any.
class RecordReader {
public:
    static bool Read(std::string_view text, std::string_view label, std::string_view what,
                     Fields::RecordAccess& record);

    template <class T>
    static bool Read(std::string_view text, std::string_view label, std::string_view what,
                     T& record) {
        FieldsRecordAccess<T> access(record);
        return Read(text, label, what, static_cast<Fields::RecordAccess&>(access));
    }
};

}  // namespace parapet
