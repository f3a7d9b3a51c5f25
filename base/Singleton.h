#pragma once

// One application-wide instance per class, created on first use on the message thread.
// The instance pointer is cleared when the object goes, so a later getInstance() builds
// a fresh one instead of handing out a dangling pointer (tests rely on this between cases).
template <typename T>
class Singleton
{
public:
    virtual ~Singleton()
    {
        // Compared through the base address noted at creation: the derived part is already
        // gone here, so no cast to T may be made.
        auto& s = slot();
        if (s.base == this)
            s = {};
    }

    static T* getInstance()
    {
        auto& s = slot();
        if (s.instance == nullptr)
        {
            s.instance = new T();
            s.base = s.instance;
        }
        return s.instance;
    }

    static bool hasInstance() noexcept { return slot().instance != nullptr; }

protected:
    Singleton() = default;

private:
    struct Slot
    {
        T* instance = nullptr;
        const Singleton* base = nullptr;
    };

    static Slot& slot() noexcept
    {
        static Slot s;
        return s;
    }

    Singleton (const Singleton&) = delete;
    Singleton& operator= (const Singleton&) = delete;
};
