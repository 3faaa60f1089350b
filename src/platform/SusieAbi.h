/* The C entry points an image plug-in ("*.spi", a native shared object)
   exports, as the host calls them. Plug-ins include this header; it is C so
   that they can be written in C or C++.

   Blocks a plug-in hands back (a picture's BITMAPINFO and bits, an archive's
   member list, an extracted member) are allocated with susie_block_alloc; the
   host copies each into a block of its own and frees the plug-in's with
   free(). A memory source is given by its address and length. */
#ifndef VANTOR_SUSIE_ABI_H
#define VANTOR_SUSIE_ABI_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Answers: 0 success, -1 not implemented, 1 cancelled by the progress
   routine, 2 unknown format, 3 damaged data, 4 out of memory, 5 memory error,
   6 read error, 8 internal error; 255 a fault inside the plug-in. */

/* Source kinds (flag bits 0-2): 0 a file name with an offset, 1 memory with a
   length. Destination kinds for GetFile (flag bits 8-10): 0 a folder name,
   1 a block handed back. */

typedef int (*SusieProgress)(int position, int total, intptr_t user);

typedef struct SusiePictureInfo {
    int32_t left, top, width, height;
    uint16_t x_density, y_density;
    int16_t colorDepth;
    void *hInfo; /* text block, may be NULL */
} SusiePictureInfo;

#pragma pack(push, 1)
typedef struct SusieFileInfo {
    unsigned char method[8];
    uint32_t position;
    uint32_t compsize;
    uint32_t filesize;
    int32_t timestamp;
    char path[200];
    char filename[200];
    uint32_t crc;
} SusieFileInfo; /* 428 bytes */
#pragma pack(pop)

typedef struct SusieBlock {
    uint32_t magic;
    uint32_t reserved;
    uint64_t size;
} SusieBlock;
#define SUSIE_BLOCK_MAGIC 0x4B4C4253u

static inline void *susie_block_alloc(uint64_t size)
{
    SusieBlock *b = (SusieBlock *)calloc(1, sizeof(SusieBlock) + (size_t)size);
    if (b) {
        b->magic = SUSIE_BLOCK_MAGIC;
        b->size = size;
    }
    return b;
}
static inline unsigned char *susie_block_data(void *block) { return (unsigned char *)block + sizeof(SusieBlock); }

typedef int (*SusieGetPluginInfo)(int infono, char *buf, int buflen);
/* head: the first 2048 bytes of the file (or of the memory image). */
typedef int (*SusieIsSupported)(const char *filename, const void *head);
typedef int (*SusieGetPictureInfo)(const char *buf, int32_t len, unsigned int flag, SusiePictureInfo *info);
typedef int (*SusieGetPicture)(const char *buf, int32_t len, unsigned int flag, void **hInfo, void **hBits,
                               SusieProgress progress, intptr_t user);
typedef int (*SusieGetArchiveInfo)(const char *buf, int32_t len, unsigned int flag, void **hInfo);
typedef int (*SusieGetFileInfo)(const char *buf, int32_t len, const char *filename, unsigned int flag,
                                SusieFileInfo *info);
/* dest: a folder name (destination kind 0) or a void ** receiving a block (kind 1). */
typedef int (*SusieGetFile)(const char *src, int32_t len, char *dest, unsigned int flag, SusieProgress progress,
                            intptr_t user);
typedef int (*SusieConfigurationDlg)(void *parent, int fnc);

#ifdef __cplusplus
}
#endif

#endif
