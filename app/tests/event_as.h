// A room's event as the value it holds: the session's events hold the
// send's and the Take's, so a test finds an event by its type at any depth.
#pragma once

#include <type_traits>
#include <variant>

namespace event_as_detail {

template <typename T>
struct is_variant : std::false_type {
};
template <typename... Ts>
struct is_variant<std::variant<Ts...>> : std::true_type {
};

} // namespace event_as_detail

// The `T` that `event` holds, directly or inside a variant it holds; null
// where it holds another.
template <typename T, typename... Ts>
const T* event_as(const std::variant<Ts...>& event)
{
    if constexpr ((std::is_same_v<T, Ts> || ...))
        return std::get_if<T>(&event);
    else
        return std::visit(
            [](const auto& inner) -> const T* {
                using Inner = std::decay_t<decltype(inner)>;
                if constexpr (event_as_detail::is_variant<Inner>::value)
                    return event_as<T>(inner);
                else
                    return nullptr;
            },
            event);
}
