/*
 * Wraps std::vector<T> for Ref pointers and keeps one retain for each slot. Every path that adds
 * an element (push, insert, replace, copy) retains it, and every path that drops one (pop, erase,
 * clear, destruction) releases it. Queries and reordering leave the counts alone. Elements must
 * not be null, because each add calls retain through the pointer.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <sys/types.h>
#include <vector>

namespace cocos2d {

// A std::vector of Ref pointers that retains what it holds.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(ssize_t capacity) { _data.reserve(capacity); }
    // Each element is retained once for each time it appears, so duplicates count twice.
    Vector(std::initializer_list<T> list)
    {
        for (T object : list) {
            pushBack(object);
        }
    }
    // Both vectors now hold the same pointers, so each one gets one more retain.
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    // The source is emptied explicitly, so its destructor releases nothing that this vector now
    // owns.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    // Copy and swap: the copy retains the new elements before the old ones are released, as the
    // copy is destroyed at the end of the block. Objects that both vectors share therefore never
    // drop to zero in between.
    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        // Our own elements are released first, then the other's are taken over with no change in
        // count; the other ends up empty.
        if (this != &other) {
            clear();
            _data.swap(other._data);
        }
        return *this;
    }
    ~Vector() { clear(); }

    void swap(Vector& other) { _data.swap(other._data); }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }
    void reserve(ssize_t n) { _data.reserve(n); }
    ssize_t capacity() const { return _data.capacity(); }

    // at is bounds-checked and throws std::out_of_range. The returned pointer is not retained.
    T at(ssize_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    ssize_t getIndex(T object) const
    {
        auto it = std::find(_data.begin(), _data.end(), object);
        // Gives the index of the first match, or -1 when the object is absent.
        return it == _data.end() ? -1 : it - _data.begin();
    }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    bool equals(const Vector& other) const { return _data == other._data; }
    // Reordering keeps every element, so no count changes.
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    // Both indices are bounds-checked through at.
    void swap(ssize_t index1, ssize_t index2) { std::swap(_data.at(index1), _data.at(index2)); }
    const std::vector<T>& data() const { return _data; }

    void pushBack(T object)
    {
        object->retain();
        _data.push_back(object);
    }
    void pushBack(const Vector& other)
    {
        for (T object : other) {
            pushBack(object);
        }
    }
    // The index must lie in 0..size(); it is not checked.
    void insert(ssize_t index, T object)
    {
        object->retain();
        _data.insert(_data.begin() + index, object);
    }
    // The vector must not be empty. The pointer is taken before pop_back so that it can be
    // released after it is gone from the vector.
    void popBack()
    {
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first occurrence (or every one); releases it.
    void eraseObject(T object, bool removeAll = false)
    {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                it = _data.erase(it);
                // Each removed occurrence gives back one retain. The release comes after the
                // erase, so the vector never holds a pointer that the release may have freed.
                object->release();
                if (!removeAll) {
                    return;
                }
            } else {
                ++it;
            }
        }
    }
    iterator erase(iterator position)
    {
        T object = *position;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }
    iterator erase(ssize_t index) { return erase(_data.begin() + index); }
    // Retaining before releasing matters when object is already at this index: releasing first
    // could free it before it is stored again.
    void replace(ssize_t index, T object)
    {
        object->retain();
        _data[index]->release();
        _data[index] = object;
    }
    void clear()
    {
        // The elements are swapped out before they are released, so code run by a release sees
        // this vector already empty.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) {
            object->release();
        }
    }

private:
    void retainAll()
    {
        for (T object : _data) {
            object->retain();
        }
    }

    std::vector<T> _data;
};

}  // namespace cocos2d
