// The one shape of an outcome, for parsers and I/O alike: the value, or the reason it could not
// be had, as a sentence the user is shown. A call with nothing to give back returns
// Result<void>; a call whose success comes in kinds (written or discarded, remembered or
// forgotten) gives that kind, an enum, as its value. Where no reason is ever shown, a parser
// returns a std::optional instead. Where the caller acts on the kind of a failure (a port
// malformed or taken), the Result carries that kind as its code.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace meridan {

// The code of a Result whose failures come in one kind.
struct NoCode {};

template <typename T, typename Code = NoCode>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as to optional
  static Result refused(std::string reason, Code code = Code{}) {
    return Result(std::nullopt, std::move(reason), code);
  }

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  T value_or(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
  T value_or(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }
  // A value, and that one (as with std::optional).
  friend bool operator==(const Result& result, const T& value) {
    return result.value_.has_value() && *result.value_ == value;
  }
  // Why there is no value; empty for a value.
  const std::string& reason() const { return reason_; }
  // Which kind of failure it is; meaningless for a value.
  Code code() const { return code_; }

 private:
  Result(std::nullopt_t, std::string reason, Code code) : reason_(std::move(reason)), code_(code) {}

  std::optional<T> value_;
  std::string reason_;
  Code code_{};
};

// The outcome of a call that has no value to give: done, or the reason it was not.
template <>
class [[nodiscard]] Result<void, NoCode> {
 public:
  Result() = default;
  static Result refused(std::string reason) { return Result(std::move(reason)); }

  explicit operator bool() const { return !failed_; }
  const std::string& reason() const { return reason_; }

 private:
  explicit Result(std::string reason) : failed_(true), reason_(std::move(reason)) {}

  bool failed_ = false;
  std::string reason_;
};

}  // namespace meridan
