#pragma once
// The model file of the worked example: two design cells of 100 mm, node 1 fixed in x and
// y, node 3 in y, 500 N downwards at node 6, written as saving writes it.

namespace vost::testing {

inline constexpr const char* kWorkedExampleText =
    "         2000,     100,      0.5,      0.5\r\n"
    "         1,        2\r\n"
    "         0,        0\r\n"
    "         200,      100\r\n"
    "         210000,   0.3,      1\r\n"
    "         6,        2\r\n"
    "         1\r\n"
    "         1\r\n"
    "         1,        0,        0\r\n"
    "         2,        100,      0\r\n"
    "         3,        200,      0\r\n"
    "         4,        0,        100\r\n"
    "         5,        100,      100\r\n"
    "         6,        200,      100\r\n"
    "         1,        1,        2,        5,        4\r\n"
    "         2,        2,        3,        6,        5\r\n"
    "         1,        1,        1\r\n"
    "         2,        0,        0\r\n"
    "         3,        0,        1\r\n"
    "         4,        0,        0\r\n"
    "         5,        0,        0\r\n"
    "         6,        0,        0\r\n"
    "         1,        0,        0\r\n"
    "         2,        0,        0\r\n"
    "         3,        0,        0\r\n"
    "         4,        0,        0\r\n"
    "         5,        0,        0\r\n"
    "         6,        0,        -500\r\n"
    "         0,        1,        0.05\r\n";

}  // namespace vost::testing
