// The outcome of reading text a user gave when the user is told why it was refused: the value,
// or the reason in the words that are shown. Where no reason is shown, a parser returns a
// std::optional instead.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace meridan {

template <typename T>
class Parsed {
 public:
  Parsed(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as to optional
  static Parsed refused(std::string reason) { return Parsed(std::nullopt, std::move(reason)); }

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const { return *value_; }
  const T* operator->() const { return &*value_; }
  // Why the text was refused; empty for a value.
  const std::string& reason() const { return reason_; }

 private:
  Parsed(std::nullopt_t, std::string reason) : reason_(std::move(reason)) {}

  std::optional<T> value_;
  std::string reason_;
};

}  // namespace meridan
