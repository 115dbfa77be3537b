#pragma once
// The root of every interface that crosses a library boundary, and the interface ids that name them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

/// A 16-byte interface id in the usual GUID layout, compared as two 64-bit halves.
struct iid {
    unsigned char bytes[16];

    friend bool operator==(const iid &a, const iid &b)
    {
        std::uint64_t x[2], y[2];
        std::memcpy(x, a.bytes, 16);
        std::memcpy(y, b.bytes, 16);
        return x[0] == y[0] && x[1] == y[1];
    }
};

/// {d1-d2-d3-e0e1-e2e3e4e5e6e7} written as in the GUID's text form.
constexpr iid make_iid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint64_t d4)
{
    iid id{};
    for (int i = 0; i < 4; ++i)
        id.bytes[i] = static_cast<unsigned char>(d1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        id.bytes[4 + i] = static_cast<unsigned char>(d2 >> (8 * i));
        id.bytes[6 + i] = static_cast<unsigned char>(d3 >> (8 * i));
    }
    for (int i = 0; i < 8; ++i)
        id.bytes[8 + i] = static_cast<unsigned char>(d4 >> (8 * (7 - i)));
    return id;
}

/// Slot 0 answers a query by interface id, slot 1 deletes the object. Only an object's owner
/// releases it; a pointer obtained by a query is never released by its user.
class interface_i {
public:
    static constexpr iid id = make_iid(0xFA29F45D, 0x3659, 0x4ECF, 0xB6338CEA7B9DC899);

    virtual void *query_interface(const iid &asked) = 0;
    virtual void release() = 0;
};

/// The part of `object` that implements `I`, or null.
template <class I>
I *query(interface_i *object)
{
    return object ? static_cast<I *>(object->query_interface(I::id)) : nullptr;
}

/// The answer of a `query_interface` that implements the interfaces `Is...`: the first whose id
/// matches; `interface_i` itself is answered with the first interface's part.
template <class... Is, class Self>
void *answer_query(Self *self, const iid &asked)
{
    using first = std::tuple_element_t<0, std::tuple<Is...>>;
    if (asked == interface_i::id)
        return static_cast<interface_i *>(static_cast<first *>(self));
    void *found = nullptr;
    ((found == nullptr && asked == Is::id ? (found = static_cast<Is *>(self), 0) : 0), ...);
    return found;
}

/// Owns an interface and releases it.
struct release_deleter {
    template <class I>
    void operator()(I *object) const
    {
        if (object)
            object->release();
    }
};

template <class I>
using released_ptr = std::unique_ptr<I, release_deleter>;
