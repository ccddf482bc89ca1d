#pragma once
// What the module throws when it refuses or fails: the kind picks the Python class, the
// message (codes of the message catalog) gives the code and both texts; `code`, when not
// empty, names the failure instead of the message's own code.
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
