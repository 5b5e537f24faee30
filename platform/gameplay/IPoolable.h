#pragma once
// Mixed into a Component to hear the pool: OnSpawned after the object is placed and activated,
// OnDespawned while it is still active, just before it is put away. Every component of the
// instance's hierarchy that implements it hears it, in hierarchy order, inactive children too.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};
