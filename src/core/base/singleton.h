#pragma once
// Singleton: the base of every manager component, of which one instance
// serves the whole game. The managers live in a scene that stays loaded for
// the whole run, so nothing clears the instance; a destroyed one reads as
// absent because the reference is weak.
//
// A manager's creation step starts with RegisterSingleton() and does nothing
// more when it returns false: a stray second copy of the managers' scene must
// not redo the first one's work (reading, wiping or writing the save file,
// opening the cloud, joining events). The refused component is disabled at
// once, so it gets no further frame callbacks, and removed at the end of the
// frame; the object that carries it stays.
//
// Header-only by nature (a template).
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/object.h"

namespace core::base {

template <class T>
class Singleton : public engine::Component {
public:
    // The registered instance, or null when there is none (or it was destroyed).
    static T* Instance() { return instance_.Get(); }

protected:
    // True when this component became the instance. False when another live
    // instance exists: this component is then disabled and removed.
    bool RegisterSingleton() {
        T* self = static_cast<T*>(this);
        T* current = instance_.Get();
        if (current && current != self) {
            refused_ = true;
            SetEnabled(false);
            engine::GameObject::Destroy(this);
            return false;
        }
        instance_ = self;
        return true;
    }
    // True once RegisterSingleton refused this component.
    bool IsRefusedInstance() const { return refused_; }
    bool IsTheInstance() const { return instance_.Get() == static_cast<const T*>(this); }

private:
    static inline engine::Ref<T> instance_;
    bool refused_ = false;
};

}  // namespace core::base
