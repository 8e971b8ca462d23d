// Host bases of external references, virtual properties and global structure
// references.
#pragma once

#include "qxbase/host/qx_model.h"

// A property that refers to an object declared outside its model.
class TEVEXP_API QX_ExternalBase : public QX_Containable {
 public:
  explicit QX_ExternalBase(QX_Containable* link);
  QX_ExternalBase(const QX_ExternalBase& other);
  QX_ExternalBase& operator=(const QX_ExternalBase& other);

  QX_ExternalBase* AddProperty(QX_Container* owner, const char* name, const char* description,
                               int direction, bool flag);
  QX_Containable* ExternalLink() const { return m_link; }
  virtual const char* ExternalTypeName() = 0;

  // Host side: binds the reference (null unbinds).
  void Bind(QX_Containable* target) { m_link = target; }

 private:
  QX_Containable* m_link;
};

// A string parameter that stands for an instance the host holds for it. The
// default instance is made when the property is declared or first reached.
class TEVEXP_API QX_VirtualBase : public QX_STRINGPARAMETER {
 public:
  explicit QX_VirtualBase(QX_Type* instance);
  QX_VirtualBase(const QX_VirtualBase&) = delete;
  QX_VirtualBase& operator=(const QX_VirtualBase& other);
  ~QX_VirtualBase() override;

  QX_VirtualBase* AddProperty(QX_Container* owner, const char* name, const char* description,
                              int direction, bool flag);
  [[gnu::always_inline]] QX_Type* VirtualLink() { return m_instance ? m_instance : MakeDefaultInstance(); }
  const char* KindName() const override { return "virtual"; }
  virtual QX_Type* NewDefaultVirtual() = 0;
  virtual const char* VirtualBaseType() = 0;

  // Host side: replaces the current instance; the property owns it.
  void SetInstance(QX_Type* instance);

 private:
  QX_Type* MakeDefaultInstance();
  QX_Type* m_instance;
};

// A string parameter that names a global structure instance.
class TEVEXP_API QX_GlobalStructureRefBase : public QX_STRINGPARAMETER {
 public:
  explicit QX_GlobalStructureRefBase(QX_ModelType* structure);
  QX_GlobalStructureRefBase(const QX_GlobalStructureRefBase&) = delete;
  QX_GlobalStructureRefBase& operator=(const QX_GlobalStructureRefBase& other);
  ~QX_GlobalStructureRefBase() override;

  // The structure the name designates; with nothing bound, the dummy instance
  // (made on first need through CreateDummyInstance).
  QX_ModelType* Dereference();
  virtual QX_ModelType* CreateDummyInstance() = 0;
  virtual bool CheckCompatibleStructureType(QX_ModelType* structure) = 0;

  // Host side: binds the structure when it is compatible; false otherwise.
  bool Resolve(QX_ModelType* structure);

 private:
  QX_ModelType* m_structure;
  QX_ModelType* m_dummy = nullptr;
};
