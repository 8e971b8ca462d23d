/*
 * Defines the INTERPOLATE wrapper's argument tables and out-of-line members, and instantiates its
 * procedure template once here to match the header's extern declaration.
 */
#include "qxbase/procedures/interpolate.h"

template class QX_ProcedureTemplate<QXProc_INTERPOLATE, 4, 1, 2, QX_ProcedureType_C, 2>;

// Point, abscissae, ordinates, point count; the interpolated value.
const unsigned char QXProc_INTERPOLATE::nDims[5] = {0, 1, 1, 0, 0};
// Type codes for each argument: the template's packing reads 4 as a real and 2 as an integer.
const unsigned char QXProc_INTERPOLATE::iTypes[5] = {4, 4, 4, 2, 4};
const bool QXProc_INTERPOLATE::bIsVar[5] = {false, false, false, false, false};

QXProc_INTERPOLATE::QXProc_INTERPOLATE(bool flag, int mode) { SetMode(flag, mode); }
QXProc_INTERPOLATE::QXProc_INTERPOLATE(const QXProc_INTERPOLATE& other) = default;
QXProc_INTERPOLATE& QXProc_INTERPOLATE::operator=(const QXProc_INTERPOLATE& other) = default;
QXProc_INTERPOLATE::~QXProc_INTERPOLATE() = default;

const char* QXProc_INTERPOLATE::ProcedureName() const { return "INTERP"; }
const char* QXProc_INTERPOLATE::DLLName() const { return "Tarnwick"; }
// The pre-call goes through the template's shared CallFn.
int QXProc_INTERPOLATE::Precall(bool flag) { return CallFn(CallPre, flag); }
