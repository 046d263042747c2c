#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/localization/TextValue.h"

namespace parapet {

// The pluralization suffix written inside texts: "[" index ";" options ";" default "]".
//   index    0-based position of the value that picks the form
//   options  range "=" form, separated by ","; a range is n or lo "-" hi, and a leading "*"
//            compares last digits only
//   default  the form when no option matches
// "[0;1=apple,2-4=apples;apples]" with 3 gives "apples"; "[0;*1=day,*2-4=days;days]" with 21
// gives "day". The callers log the failures, each with its own wording.
class PluralizationSuffix {
public:
    enum class Outcome { Resolved, WrongPartCount, Malformed };

    struct Result {
        Outcome outcome = Outcome::Malformed;
        std::string form;   // the chosen form when resolved, else empty
        int partCount = 0;  // parts between "[" and "]", split at ";"
    };

    static Result Resolve(std::string_view suffix, std::span<const TextValue> vars);

    // A decimal integer with optional blanks around it and an optional sign.
    static bool ParseInteger(std::string_view text, int& out);
};

}  // namespace parapet
