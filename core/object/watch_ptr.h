#pragma once
// A pointer to an object that turns null when the object dies, whoever frees
// it. The object keeps the pointers that watch it in a list running through
// them, so watching costs no allocation and no event: a load list holds one
// for each of the thousands of objects a node loads.

namespace vt {

class TVBase;

class TVWatchPtr {
public:
    TVWatchPtr() = default;
    ~TVWatchPtr() { Reset(nullptr); }
    TVWatchPtr(const TVWatchPtr&) = delete;
    TVWatchPtr& operator=(const TVWatchPtr&) = delete;

    TVBase* Get() const { return m_object; }
    // Stops watching the object held, then watches `object` (nullptr: none).
    void Reset(TVBase* object);

private:
    friend class TVBase;
    // Called by a dying object for each of its watchers.
    void Drop();

    TVBase* m_object = nullptr;
    TVWatchPtr* m_prev = nullptr;
    TVWatchPtr* m_next = nullptr;
};

}  // namespace vt
