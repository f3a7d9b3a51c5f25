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
        if (instance() == static_cast<T*> (this))
            instance() = nullptr;
    }

    static T* getInstance()
    {
        auto& p = instance();
        if (p == nullptr)
            p = new T();
        return p;
    }

    static bool hasInstance() noexcept { return instance() != nullptr; }

protected:
    Singleton() = default;

private:
    static T*& instance() noexcept
    {
        static T* p = nullptr;
        return p;
    }

    Singleton (const Singleton&) = delete;
    Singleton& operator= (const Singleton&) = delete;
};
