#pragma once

#include "pdf/objects/model/document.h"

// Whether the object is a page, a node of the page tree or a catalogue. A copy that entered one
// of these would take the whole document along.
bool Pdf_IsDocumentStructure(CPdfIndirectObject* object);
bool Pdf_IsAnnotation(CPdfIndirectObject* object);
// Whether the object is an annotation or a form field: a part of a page, which only a copy of its
// page brings along.
bool Pdf_IsPagePart(CPdfIndirectObject* object);

// The object, loaded, that an entry refers to; null unless it holds a dictionary.
CPdfIndirectObject* Pdf_DictGetReferenced(const CPdfDictionary& dictionary, std::string_view key);

// A new stream, deflated unless it is tiny.
ErrCode Pdf_NewStreamObject(CPdfDocument* document, CPdfDictionary dictionary, Bytes data,
                            CPdfIndirectObject** object);

// Lists an object in the resources that apply to a page, unless it is there, and returns its name.
std::string Pdf_AddPageResource(CPdfDictionary& page, CPdfIndirectObject* resource,
                                std::string_view category, std::string_view prefix = "x");
// The page's own or inherited resources of one category; made when missing.
CPdfDictionary& Pdf_EnsurePageResources(CPdfDictionary& page, std::string_view category);

// The entry as a direct array, for adding to it. Pages may share an indirect one, which is copied;
// a single reference becomes the array's element.
CPdfArray& Pdf_GetOwnArray(CPdfDictionary& dictionary, std::string_view key);

// The page's content streams, decoded and each followed by a line end. A stream that ends early
// gives what came before its end, and the warning of Edt_ContentEndsEarly.
ErrCode Pdf_ReadPageContent(CPdfDictionary& page, Bytes* content);
