#pragma once
// The one base of the errors that a game file can cause: a read past the end,
// a count the bytes cannot hold, a text that does not parse, a reference to an
// object of another class. Loaders catch TVDataError at their boundary, log it
// and give null or false, as the game's loaders do; any other exception is a
// fault of the program and goes on to the program's exception funnel.

#include <stdexcept>

namespace vt {

class TVDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vt
