#include "drawing/DxfEntityStore.h"

#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfPolylineStore.h"

namespace zo {

void DxfStoreLine(TDxfImport& dxf, TDxfEntity& record) {
  TDxfLineData line;
  leggi_line(dxf.Reader, dxf.Tables, line);
  DxfToRecord(line, record);
}

void DxfStorePoint(TDxfImport& dxf, TDxfEntity& record) {
  TDxfPointData point;
  leggi_point(dxf.Reader, dxf.Tables, point);
  DxfToRecord(point, record);
}

void DxfStore3DLine(TDxfImport& dxf, TDxfEntity& record) {
  TDxf3DLineData line;
  leggi_3dline(dxf.Reader, dxf.Tables, line);
  DxfToRecord(line, record);
}

void DxfStoreArc(TDxfImport& dxf, TDxfEntity& record) {
  TDxfArcData arc;
  leggi_arc(dxf.Reader, dxf.Tables, arc);
  DxfToRecord(arc, record);
}

void DxfStoreCircle(TDxfImport& dxf, TDxfEntity& record) {
  TDxfCircleData circle;
  leggi_circle(dxf.Reader, dxf.Tables, circle);
  DxfToRecord(circle, record);
}

void DxfStoreEllipse(TDxfImport& dxf, TDxfEntity& record) {
  TDxfEllipseData ellipse;
  leggi_ellipse(dxf.Reader, dxf.Tables, ellipse);
  DxfToRecord(ellipse, record);
}

void DxfStoreText(TDxfImport& dxf, TDxfEntity& record) {
  TDxfTextData text;
  leggi_text(dxf.Reader, dxf.Tables, text);
  DxfToRecord(text, record);
}

void DxfStoreTrace(TDxfImport& dxf, TDxfEntity& record, bool solid) {
  TDxfTraceData trace;
  leggi_trace(dxf.Reader, dxf.Tables, trace);
  DxfToRecord(trace, solid, record);
}

void DxfStore3DFace(TDxfImport& dxf, TDxfEntity& record) {
  TDxf3DFaceData face;
  leggi_3dface(dxf.Reader, dxf.Tables, face);
  DxfToRecord(face, record);
}

void DxfStoreInsert(TDxfImport& dxf, TDxfEntity& record) {
  TDxfInsertData insert;
  leggi_insert(dxf.Reader, dxf.Tables, insert);
  DxfToRecord(insert, record);
}

void DxfStoreAttDef(TDxfImport& dxf, TDxfAttDef& record) {
  TDxfAttDefData attDef;
  leggi_attdef(dxf.Reader, dxf.Tables, attDef);
  DxfToRecord(attDef, record);
}

bool DxfStoreBlockEntity(TDxfImport& dxf, std::string_view name, TDxfEntity& record) {
  if (name == "LINE") {
    DxfStoreLine(dxf, record);
  } else if (name == "POINT") {
    DxfStorePoint(dxf, record);
  } else if (name == "3DLINE") {
    DxfStore3DLine(dxf, record);
  } else if (name == "ARC") {
    DxfStoreArc(dxf, record);
  } else if (name == "CIRCLE") {
    DxfStoreCircle(dxf, record);
  } else if (name == "ELLIPSE") {
    DxfStoreEllipse(dxf, record);
  } else if (name == "TEXT" || name == "ATTRIB") {
    DxfStoreText(dxf, record);
  } else if (name == "TRACE" || name == "SOLID") {
    DxfStoreTrace(dxf, record, name == "SOLID");
  } else if (name == "3DFACE") {
    DxfStore3DFace(dxf, record);
  } else if (name == "INSERT") {
    DxfStoreInsert(dxf, record);
  } else if (name == "LWPOLYLINE") {
    return DxfStoreLwPolyline(dxf, record);
  } else if (name == "POLYLINE") {
    return DxfStorePolyline(dxf, record);
  }
  return true;
}

}  // namespace zo
