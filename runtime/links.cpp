// External references, virtual properties and global structure references.
#include "qxbase/host/qx_links.h"

QX_ExternalBase::QX_ExternalBase(QX_Containable* link) : m_link(link) {}

// A copy refers to the same object as its source.
QX_ExternalBase::QX_ExternalBase(const QX_ExternalBase& other)
    : QX_Containable(other), m_link(other.m_link) {}

// The link is shared with other, as in the copy constructor.
QX_ExternalBase& QX_ExternalBase::operator=(const QX_ExternalBase& other) {
  QX_Containable::operator=(other);
  m_link = other.m_link;
  return *this;
}

// The declaration is recorded even without an owner; only with one is the reference appended to
// the owner's properties. The last flag is ignored.
QX_ExternalBase* QX_ExternalBase::AddProperty(QX_Container* owner, const char* name,
                                              const char* description, int direction, bool) {
  RecordDeclaration(owner, name, description, direction);
  if (owner) owner->AppendProperty(this);
  return this;
}

QX_VirtualBase::QX_VirtualBase(QX_Type* instance) : QX_STRINGPARAMETER(false), m_instance(instance) {}

// The property owns its instance; this is why assignment leaves each property's instance alone, so
// no instance is shared and deleted twice.
QX_VirtualBase::~QX_VirtualBase() { delete m_instance; }

// Assignment copies the chosen type's name; each property keeps its instance.
QX_VirtualBase& QX_VirtualBase::operator=(const QX_VirtualBase& other) {
  QX_STRINGPARAMETER::operator=(other);
  return *this;
}

QX_VirtualBase* QX_VirtualBase::AddProperty(QX_Container* owner, const char* name,
                                            const char* description, int direction, bool flag) {
  QX_Type::AddProperty(owner, name, description, direction, flag);
  VirtualLink();
  return this;
}

// The new instance is named after the property, owned by it, and the property takes
// VirtualBaseType as its value. When NewDefaultVirtual gives null, m_instance becomes null and the
// value is unchanged.
QX_Type* QX_VirtualBase::MakeDefaultInstance() {
  m_instance = NewDefaultVirtual();
  if (m_instance) {
    m_instance->SetName(Name());
    m_instance->SetOwner(this);
    TakeValue(QX_Value(VirtualBaseType(), 0u));
  }
  return m_instance;
}

void QX_VirtualBase::SetInstance(QX_Type* instance) {
  // Without this check, handing back the current instance would delete the object it then keeps.
  if (instance == m_instance) return;
  delete m_instance;
  m_instance = instance;
}

QX_GlobalStructureRefBase::QX_GlobalStructureRefBase(QX_ModelType* structure)
    : QX_STRINGPARAMETER(false), m_structure(structure) {}

// Only the dummy is deleted here; m_structure is not.
QX_GlobalStructureRefBase::~QX_GlobalStructureRefBase() { delete m_dummy; }

// The dummy is not copied, so each reference keeps and deletes its own.
QX_GlobalStructureRefBase& QX_GlobalStructureRefBase::operator=(const QX_GlobalStructureRefBase& other) {
  QX_STRINGPARAMETER::operator=(other);
  m_structure = other.m_structure;
  return *this;
}

// A resolved structure comes first. Otherwise one dummy is created on first use and reused; if
// creation gives null, it is tried again on the next call.
QX_ModelType* QX_GlobalStructureRefBase::Dereference() {
  if (m_structure) return m_structure;
  if (!m_dummy) m_dummy = CreateDummyInstance();
  return m_dummy;
}

// On a null or incompatible structure the previous structure stays.
bool QX_GlobalStructureRefBase::Resolve(QX_ModelType* structure) {
  if (!structure || !CheckCompatibleStructureType(structure)) return false;
  m_structure = structure;
  return true;
}
