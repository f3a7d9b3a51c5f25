/*
 * Saves the variable's earlier value, if any, before changing it, and the destructor puts that
 * value back or unsets the variable. Copying is deleted so the variable is restored only once.
 */
#pragma once

#include <cstdlib>
#include <string>

// Sets (or, with nullptr, removes) an environment variable for one scope.
struct ScopedEnvironment
{
    ScopedEnvironment (const char* n, const char* value) : name (n)
    {
        if (auto* old = std::getenv (n))
            previous = old, hadPrevious = true;
        if (value != nullptr)
            ::setenv (n, value, 1);
        else
            ::unsetenv (n);
    }

    ~ScopedEnvironment()
    {
        if (hadPrevious)
            ::setenv (name, previous.c_str(), 1);
        else
            ::unsetenv (name);
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

    // Only the pointer is kept, so the caller's string must outlive the object.
    const char* name;
    std::string previous;
    bool hadPrevious = false;
};
