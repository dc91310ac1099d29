/*
 * Empty bodies: the Add functions leave the task list unchanged and WriteContactSheet writes
 * nothing.
 */
#include "tasks.h"
namespace assetgen {
void AddCharacterTasks(TaskList&) {}
void AddBackgroundTasks(TaskList&) {}
void AddSkinTasks(TaskList&) {}
void AddEffectTasks(TaskList&) {}
void AddIconTasks(TaskList&) {}
void AddUiTasks(TaskList&) {}
void WriteContactSheet(Output&) {}
}
