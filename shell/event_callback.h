#pragma once
// Whom a service calls back when it is done: one instance, or every instance of an
// object; raising it raises a custom event there, and nothing when it names nobody.
#include "platform/runtime/engine.h"

struct EventCallback {
  plat::InstId inst = plat::kNoInstance;
  const plat::ObjectType* object = nullptr;  // set: every instance of it instead

  static EventCallback of(const plat::Instance& i) { return {i.id(), nullptr}; }
  template <class T>
  static EventCallback every() {
    return {plat::kNoInstance, &T::static_type()};
  }

  bool none() const { return object == nullptr && inst == plat::kNoInstance; }
  // Custom event `ev` of the instance (if it still exists) or of every instance of the object.
  void raise(int ev) const {
    if (object) {
      plat::eng().user_event_all(*object, ev);
    } else if (plat::Instance* i = plat::eng().find(inst)) {
      i->user_event(ev);
    }
  }
};
