/** @file saveload.cpp Savegame engine (being filled in). */
#include "core/saveload/saveload.h"

#include <stdexcept>

uint16 _sl_version = 0;
uint8 _sl_minor_version = 0;
std::atomic<uint32> _save_thread_message{SAVE_MSG_NONE};

const SlFieldDesc *const _sl_include_lists[] = {nullptr};
const uint _sl_include_list_count = 0;
const SlRefHandler _sl_ref_handlers[SLREF_END] = {};

struct SlErrorException {
	const char *msg;
};

void SlError(const char *msg) { throw SlErrorException{msg}; }

SaveOrLoadResult SaveOrLoad(const char *, int) { return SLR_FAILED; }
void WriteExitSave() {}
void DoAutosave() {}
void GetAutosaveName(char *buf, size_t size, bool) { if (size > 0) buf[0] = '\0'; }
void WaitForSaveThread() {}
bool IsSaveInProgress() { return false; }
void MarkSaveInProgress() {}
void OnSaveFinished() {}
void OnSaveFailed() {}
void SlObjectFields(void *, const SlFieldDesc *) {}
void SlGlobalFields(const SlFieldDesc *) {}
void SlObjectMember(void *, const SlFieldDesc &) {}
size_t SlCalcObjMemberLength(const void *, const SlFieldDesc &) { return 0; }
size_t SlCalcObjLength(const void *, const SlFieldDesc *) { return 0; }
bool SlIsObjectCurrentlyValid(uint16 from, uint16 to) { return from <= _sl_version && _sl_version <= to; }
void SlStartElement(uint) {}
int SlIterateArray() { return -1; }
size_t SlElementLength() { return 0; }
void SlSetLength(size_t) {}
void SlAutolength(AutolengthProc *, void *) {}
void SlValueArray(void *, uint, uint32) {}
void SlCopyBytes(void *, size_t) {}
void SlSkipBytes(size_t) {}
byte SlReadByte() { SlError("file read failed"); }
void SlWriteByte(byte) {}
uint16 SlReadUint16() { SlError("file read failed"); }
uint32 SlReadUint32() { SlError("file read failed"); }
void SlWriteUint16(uint16) {}
void SlWriteUint32(uint32) {}
uint SlReadSimpleGamma() { SlError("file read failed"); }
void SlWriteSimpleGamma(size_t) {}
bool SlIsSaving() { return false; }
int64 SlReadMemValue(const void *, uint32) { return 0; }
void SlWriteMemValue(void *, uint32, int64) {}
