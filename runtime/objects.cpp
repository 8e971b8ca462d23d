// The base of the host class tree: allocation, references, declarations.

#include "qxbase/host/qx_model.h"
#include "qxbase/runtime/allocation.h"
#include "qxbase/runtime/element_store.h"

QX_PtrVectorObject::~QX_PtrVectorObject() = default;

unsigned long QX_PtrVectorObject::AddRef() { return ++m_refs; }

// A count already at zero is left as it is and answers 0; otherwise the decrement that reaches
// zero deletes the object, so an answer of 0 means the caller must not touch it again.
unsigned long QX_PtrVectorObject::Release() {
  if (m_refs == 0) return 0;
  if (--m_refs == 0) {
    delete this;
    return 0;
  }
  return m_refs;
}

// An array making an element names its place first (element_store.h): the
// element object, the first one allocated after that, goes there. A store
// whose storage cannot be had answers as the allocator does when it has none.
void* QX_PtrVectorObject::operator new(std::size_t size) noexcept {
  qx_detail::PendingPlace& next = qx_detail::NextPlace();
  if (qx_detail::ElementStore* store = next.store) {
    // The pending place is cleared before the store is asked, so it serves only this one
    // allocation whatever the outcome; kElsewhere falls through to the ordinary allocator.
    next.store = nullptr;
    switch (store->PlaceFor(next.place, size)) {
      case qx_detail::ElementStore::Placement::kHere:
        // Because this operator is noexcept, a null answer makes the new-expression yield null
        // without running the constructor, here and for kNowhere alike.
        return tevexp::allocation::Allowed() ? store->Place(next.place) : nullptr;
      case qx_detail::ElementStore::Placement::kNowhere:
        return nullptr;
      case qx_detail::ElementStore::Placement::kElsewhere:
        break;
    }
  }
  return MyAllocate(size);
}

void QX_PtrVectorObject::operator delete(void* pointer) noexcept {
  // GiveBack tells whether the pointer came from an element store and takes it back if so; only
  // other pointers go to MyFree, and the array forms below never use a store.
  if (!qx_detail::ElementStore::GiveBack(pointer)) MyFree(pointer);
}
void* QX_PtrVectorObject::operator new[](std::size_t size) noexcept { return MyAllocate(size); }
void QX_PtrVectorObject::operator delete[](void* pointer) noexcept { MyFree(pointer); }

// A copy is a new object: it is neither named nor declared, whatever its source.
QX_Containable::QX_Containable(const QX_Containable& other) : QX_Update(other) {}

// Assignment copies nothing, the base part included: the target keeps its owner, name and
// attributes.
QX_Containable& QX_Containable::operator=(const QX_Containable&) { return *this; }

// Attributes are made on first write; the readers below answer defaults without making them:
// direction 0, exported true, host port type 0.
QX_Containable::Attributes& QX_Containable::Attributed() {
  if (!m_attributes) m_attributes = std::make_unique<Attributes>();
  return *m_attributes;
}

void QX_Containable::RecordDeclaration(QX_Containable* owner, const char* name,
                                       const char* description, int direction) {
  m_owner = owner;
  SetName(name);
  Attributes& attributes = Attributed();
  // A null description is kept apart from an empty one by hasDescription, while the text itself
  // becomes empty.
  attributes.hasDescription = description != nullptr;
  attributes.description = description ? description : "";
  attributes.direction = direction;
  attributes.declared = true;
}

void QX_Containable::SetDirection(int direction) { Attributed().direction = direction; }
int QX_Containable::Direction() { return m_attributes ? m_attributes->direction : 0; }
bool QX_Containable::IsToBeExported() { return m_attributes ? m_attributes->toBeExported : true; }
void QX_Containable::UnsetIsToBeExported() { Attributed().toBeExported = false; }
int QX_Containable::HostPortType() { return m_attributes ? m_attributes->hostPortType : 0; }
void QX_Containable::HostPortType(int type) { Attributed().hostPortType = type; }
int QX_Containable::PortCount(bool) { return 0; }
QX_PortType* QX_Containable::GetPort(int&, bool) { return nullptr; }

int QX_VarParamProp::Assign(const QX_Value& value) {
  // A fixed value refuses Assign, though SetFromOutside below still sets it and can fix it; the
  // statement is recorded only when the value was taken.
  if (m_fixed) return 0;
  if (!TakeValue(value)) return 0;
  m_lastStatement = value.Statement();
  return 1;
}

int QX_VarParamProp::SetFromOutside(const QX_Value& value, bool fix) {
  if (!TakeValue(value)) return 0;
  if (fix) m_fixed = true;
  return 1;
}

// The base refuses every value.
bool QX_VarParamProp::TakeValue(const QX_Value&) { return false; }

QX_Type* QX_Type::AddProperty(QX_Container* owner, const char* name, const char* description,
                              int direction, bool) {
  // Declared even without an owner; only an existing owner is told to append it.
  RecordDeclaration(owner, name, description, direction);
  if (owner) owner->AppendProperty(this);
  return this;
}

const char* QX_Type::QX_ContainerId() { return "Type\t2006.5"; }
const char* QX_Type::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }

bool QX_Type::ContainerDerivesFrom(const char* id) {
  // A case-insensitive match of the whole default description, not of a prefix.
  return SUValue::CompareCI(QX_DefaultDESCRIPTION(), id) == 0;
}

QX_COMPONENTLISTNAME* QX_Type::ComponentList() { return nullptr; }
QX_VarParamProp* QX_Type::IsConnected() { return nullptr; }
void QX_Type::DumpStructure() {}
QX_PortType* QX_Type::CreateConnectionPort(const char*, unsigned) { return nullptr; }
QX_PortType* QX_Type::FindConnectionPort(const char*) { return nullptr; }
