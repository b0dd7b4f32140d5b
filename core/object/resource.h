#pragma once
// Base of the renderer's data classes that the game's data share (vertex
// arrays, textures, render tasks...). Sharing follows the game: an intrusive
// reference count that starts at 1 for the creator; AddRef and Release adjust
// it and the last Release frees the object. TVResourceRef holds one reference
// for the lifetime of a C++ object, so owners need not pair the calls by hand.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace vt {

class TVStream;

class TVResource {
public:
    TVResource() = default;
    virtual ~TVResource() = default;
    TVResource& operator=(const TVResource&) = delete;

    // Each kind reads its own record from a game stream.
    virtual void LoadFromStream(TVStream& stream) = 0;

    std::int32_t RefCount() const noexcept { return m_refCount; }
    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    friend void AddRef(TVResource* resource) noexcept;
    friend void Release(TVResource* resource) noexcept;

protected:
    // The copy constructors of the children: the name is copied, the copy is a
    // new object whose only reference is its creator's.
    TVResource(const TVResource& source) : m_name(source.m_name) {}

private:
    std::int32_t m_refCount = 1;
    std::string m_name;
};

// Both do nothing for nullptr.
void AddRef(TVResource* resource) noexcept;
void Release(TVResource* resource) noexcept;

// One counted reference, released when the holder goes.
template <class T>
class TVResourceRef {
public:
    TVResourceRef() = default;
    // Takes a new reference to an object that others hold already.
    explicit TVResourceRef(T* resource) noexcept : m_resource(resource) { AddRef(m_resource); }
    // Takes over the caller's reference (the creator's count of 1).
    static TVResourceRef Adopt(T* resource) noexcept
    {
        TVResourceRef ref;
        ref.m_resource = resource;
        return ref;
    }
    TVResourceRef(const TVResourceRef& other) noexcept : TVResourceRef(other.m_resource) {}
    TVResourceRef(TVResourceRef&& other) noexcept : m_resource(std::exchange(other.m_resource, nullptr)) {}
    template <class U>
    // From a holder of a derived class, as a pointer would convert.
    TVResourceRef(TVResourceRef<U> other) noexcept : m_resource(other.Detach())
    {
    }
    TVResourceRef& operator=(TVResourceRef other) noexcept
    {
        std::swap(m_resource, other.m_resource);
        return *this;
    }
    ~TVResourceRef() { Release(m_resource); }

    T* Get() const noexcept { return m_resource; }
    T* operator->() const noexcept { return m_resource; }
    T& operator*() const noexcept { return *m_resource; }
    explicit operator bool() const noexcept { return m_resource != nullptr; }
    // Hands the reference to the caller, who must Release it.
    T* Detach() noexcept { return std::exchange(m_resource, nullptr); }
    void Reset() noexcept { Release(std::exchange(m_resource, nullptr)); }

private:
    T* m_resource = nullptr;
};

// A new resource whose creator's reference the returned holder owns.
template <class T, class... Args>
TVResourceRef<T> MakeResource(Args&&... args)
{
    return TVResourceRef<T>::Adopt(std::make_unique<T>(std::forward<Args>(args)...).release());
}

}  // namespace vt
