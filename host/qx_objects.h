// The host class tree up to QX_Type: reference counting, names, property
// attributes, values and assignment.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "qxbase/host/qx_api.h"
#include "qxbase/host/qx_values.h"

class QX_Container;
class QX_PortType;
class QX_COMPONENTLISTNAME;

// Dispatch root. Every host-facing object is allocated through the host
// allocator: class-scoped operators, so nothing else in the process is touched.
class TEVEXP_API QX_PtrVectorObject {
 public:
  QX_PtrVectorObject() = default;
  QX_PtrVectorObject(const QX_PtrVectorObject&) {}
  QX_PtrVectorObject& operator=(const QX_PtrVectorObject&) { return *this; }
  virtual ~QX_PtrVectorObject();

  virtual unsigned long AddRef();
  virtual unsigned long Release();
  unsigned long RefCount() const { return m_refs; }

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;
  static void* operator new[](std::size_t size) noexcept;
  static void operator delete[](void* pointer) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

 private:
  unsigned long m_refs = 0;
};

class TEVEXP_API QX_Update : public QX_PtrVectorObject {};

// Something that can be held by a container: it has a name, an owner and,
// once declared, the attributes of its declaration.
class TEVEXP_API QX_Containable : public QX_Update {
 public:
  QX_Containable() = default;
  QX_Containable(const QX_Containable& other);
  QX_Containable& operator=(const QX_Containable& other);

  const char* Name() const { return m_name.c_str(); }
  void SetName(const char* name) { m_name = name ? name : ""; }
  QX_Containable* Owner() const { return m_owner; }
  void SetOwner(QX_Containable* owner) { m_owner = owner; }

  // Declaration attributes (set by AddProperty).
  bool IsDeclared() const { return m_attributes && m_attributes->declared; }
  const char* Description() const {
    return m_attributes && m_attributes->hasDescription ? m_attributes->description.c_str() : nullptr;
  }

  // Ports and arrays of ports: direction, export marking, host port type.
  virtual void SetDirection(int direction);
  virtual int Direction();
  virtual bool IsToBeExported();
  virtual void UnsetIsToBeExported();
  virtual int HostPortType();
  virtual void HostPortType(int type);

  virtual bool IsAPort() { return false; }
  virtual bool IsAMultiport() { return false; }
  virtual bool IsAnArray() { return false; }
  // Ports this object stands for (a port 1, an array the ports among its
  // elements) and the port at a counter: a port answers itself for 0 and lowers
  // the counter otherwise.
  virtual int PortCount(bool flag);
  virtual QX_PortType* GetPort(int& counter, bool flag);

 protected:
  void RecordDeclaration(QX_Containable* owner, const char* name, const char* description,
                         int direction);

 private:
  // What only declared properties and ports carry, made on first need so that
  // the many array elements stay small.
  struct Attributes {
    std::string description;
    bool hasDescription = false;
    bool declared = false;
    int direction = 0;
    bool toBeExported = true;
    int hostPortType = 0;
  };
  Attributes& Attributed();

  std::string m_name;
  QX_Containable* m_owner = nullptr;
  std::unique_ptr<Attributes> m_attributes;
};

// Properties whose value can be assigned; the user may fix a value from outside,
// and a fixed value wins over the model's own assignments.
class TEVEXP_API QX_VarParamProp : public QX_Containable {
 public:
  QX_VarParamProp() = default;
  // A copy carries the value's fixed state.
  QX_VarParamProp(const QX_VarParamProp& other)
      : QX_Containable(other), m_fixed(other.m_fixed), m_lastStatement(other.m_lastStatement) {}
  QX_VarParamProp& operator=(const QX_VarParamProp& other) {
    QX_Containable::operator=(other);
    m_fixed = other.m_fixed;
    m_lastStatement = other.m_lastStatement;
    return *this;
  }
  // Status 1 when the value was taken, 0 when the property refused it (fixed
  // from outside, or a value of the wrong kind).
  int Assign(const QX_Value& value);
  bool IsFixed() const { return m_fixed; }
  // Host side: a value from outside the model. Fix keeps it against Assign.
  int SetFromOutside(const QX_Value& value, bool fix);
  void Unfix() { m_fixed = false; }

  // The stamps of the last assignment that was taken.
  int LastStatement() const { return m_lastStatement; }

 protected:
  // Converts and stores a value; false when the kind does not fit.
  virtual bool TakeValue(const QX_Value& value);

 private:
  bool m_fixed = false;
  int m_lastStatement = 0;
};

// Base of every model, port, structure, variable, parameter, set and array.
class TEVEXP_API QX_Type : public QX_VarParamProp {
 public:
  // Declares this object as a property of owner and returns it.
  QX_Type* AddProperty(QX_Container* owner, const char* name, const char* description,
                       int direction, bool flag);

  virtual const char* QX_DefaultDESCRIPTION() const;
  virtual bool ContainerDerivesFrom(const char* id);
  static const char* QX_ContainerId();

  // The kind of property, for the host's listings.
  virtual const char* KindName() const { return "type"; }

  virtual bool IsSolverVariable() { return false; }
  virtual bool IsDefaultAssignment() { return true; }
  virtual QX_COMPONENTLISTNAME* ComponentList();
  virtual QX_VarParamProp* IsConnected();
  virtual void DumpStructure();
  virtual QX_PortType* CreateConnectionPort(const char* name, unsigned n);
  virtual QX_PortType* FindConnectionPort(const char* name);
};
