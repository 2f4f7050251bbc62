// SPDX-License-Identifier: GPL-3.0-or-later
// How a function reports that it failed: one record of what failed, the path it concerns and
// the system's (or the check's) reason, returned on its own or instead of the function's value
// in an Expected<T>. Both are [[nodiscard]], so no failure goes unread. Messages the user sees
// are made from the record where they are shown.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vexo {

struct [[nodiscard]] Failure {
    std::string what{};    // the thing that failed, when the path alone does not say ("")
    std::string path{};    // the file or folder concerned ("" when none)
    std::string reason{};  // why, as the end of a sentence
};

// A value of T, or the Failure that took its place. Converts from either, so a function
// returns its value or a Failure as it is; Expected<void> holds nothing on success and is
// made by `return {};`.
template <class T>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok() (std::bad_variant_access otherwise).
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok() (std::bad_variant_access otherwise).
    const Failure& failure() const& { return std::get<1>(state_); }
    Failure&& failure() && { return std::get<1>(std::move(state_)); }

  private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Expected<void> {
  public:
    Expected() = default;
    Expected(Failure failure) : failed_(true), failure_(std::move(failure)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    // Only when !ok().
    const Failure& failure() const& { return failure_; }
    Failure&& failure() && { return std::move(failure_); }

  private:
    bool failed_ = false;
    Failure failure_;
};

}  // namespace vexo
