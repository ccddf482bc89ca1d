#pragma once
// What the module throws when it refuses or fails: the kind picks the Python class, the
// message is the window's (title and Japanese text), `code` names it where the module knows
// it better than the text does (empty: the Python side finds it from the text).
#include <string>

#include "model/Feedback.h"

namespace vost::python {

struct Failure {
    enum class Kind {
        Refusal,    // refused input or a command that cannot be done now (RefusalError)
        Value,      // a value a setter refuses (RefusalError and ValueError)
        ModelFile,  // a model file that reads wrongly (ModelFileError)
        System,     // the system refused a file (the OSError subclass of `error`)
    };
    Kind kind = Kind::Refusal;
    Message message;
    std::string code;
    std::string filename;
    int error = 0;  // errno, for Kind::System
};

inline Failure Refused(Message message, std::string code = {}) {
    return Failure{Failure::Kind::Refusal, std::move(message), std::move(code), {}, 0};
}

inline Failure ValueRefused(Message message, std::string code = {}) {
    return Failure{Failure::Kind::Value, std::move(message), std::move(code), {}, 0};
}

}  // namespace vost::python
