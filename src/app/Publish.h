#pragma once

#include <QObject>

#include <type_traits>
#include <utility>

// Stores a published value of an observable model and announces it with the model's named signal,
// only when the value really changes; true when it did. A signal that takes an argument gets the
// new value.
template <class Model, class T, class... Arguments>
bool publish(Model* model, T& field, std::type_identity_t<T> value, void (Model::*announce)(Arguments...))
{
    if (field == value)
        return false;
    field = std::move(value);
    if constexpr (sizeof...(Arguments) == 0)
        Q_EMIT(model->*announce)();
    else
        Q_EMIT(model->*announce)(field);
    return true;
}
