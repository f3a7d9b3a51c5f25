#pragma once

// Keeps one listener registered with one subject for as long as it lives: adds in its
// constructor, removes in its destructor. An observer holds it as its last member, so it
// leaves its subject before any of its other members go. The subject must outlive it.
template <typename Subject, typename Listener>
class ScopedListenerRegistration
{
public:
    ScopedListenerRegistration (Subject& subjectToJoin, Listener& listenerToRegister)
        : subject (subjectToJoin), listener (listenerToRegister)
    {
        subject.addListener (&listener);
    }

    ~ScopedListenerRegistration() { subject.removeListener (&listener); }

    ScopedListenerRegistration (const ScopedListenerRegistration&) = delete;
    ScopedListenerRegistration& operator= (const ScopedListenerRegistration&) = delete;

private:
    Subject& subject;
    Listener& listener;
};
