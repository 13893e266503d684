#pragma once
// The base of every exception the program raises itself. The window's top-level handler
// shows what() of anything derived from std::exception, so messages are UTF-8.
#include <stdexcept>
#include <string>

class EPvException : public std::runtime_error {
public:
  explicit EPvException(const std::string& AMessage) : std::runtime_error(AMessage) {}
};
