import { ChevronDown, PanelRightClose, PanelRightOpen } from "lucide-react";
import {
  memo,
  type CSSProperties,
  type MouseEvent as ReactMouseEvent,
  type ReactNode,
} from "react";
import { openAddress } from "../common/openAddress";
import { columnHeight } from "../common/columnHeight";
import { routeEditorClick, routeEditorHover } from "./routing";
import { localDateTime } from "./text";
import type { Note } from "../workspace/record";
import type { NotesView } from "./useNotes";

/** What the note header needs of the research panel: whether it shows, and its toggle. */
export interface ResearchPanelToggle {
  researchPanelOpen: boolean;
  toggleResearchPanel(): void;
}

export interface NoteSectionProps {
  note: Note | undefined;
  notes: NotesView;
  researchPanel: ResearchPanelToggle;
  /** The label buttons with "+ Label". */
  labelButtons?: ReactNode;
  /** The side-PDF button. */
  sidePdfButton?: ReactNode;
  /** The "Export Word" menu, shown under its button while `exportMenuOpen`. */
  exportMenu?: ReactNode;
  onLabelSpanClick?(span: HTMLElement, clientX: number, clientY: number): void;
  onCaseChip?(reference: string): void;
  /** The name of the label a span carries, for its tooltip. */
  labelName?(span: HTMLElement): string | null | undefined;
}

const keepEditorFocus = (event: ReactMouseEvent) => event.preventDefault();
const nothing = () => undefined;

const Separator = () => <span className="mx-1 h-[18px] w-px bg-[var(--tv-border)]" />;

const formats = [
  ["bold", "B", "font-bold"],
  ["italic", "I", "italic"],
  ["underline", "U", "underline"],
] as const;
const headerButton =
  "rounded-md border border-[var(--tv-border)] px-2 py-1 text-[10px] font-medium text-[#2d5ed6] hover:bg-[#eef2ff]";

type ToolbarProps = Pick<
  NoteSectionProps,
  "notes" | "researchPanel" | "labelButtons" | "sidePdfButton"
>;
type EditorAreaProps = Pick<
  NoteSectionProps,
  "notes" | "onLabelSpanClick" | "onCaseChip" | "labelName"
>;

// The parts a keystroke leaves as they are are drawn by components of their own, which their
// props, unchanged by a keystroke, keep from being drawn again: a key redraws the title and date.

const HeaderButtons = memo(function HeaderButtons({
  notes,
  exportMenu,
}: Pick<NoteSectionProps, "notes" | "exportMenu">) {
  const { exportMenu: menu } = notes;
  return (
    <div className="flex items-center gap-1">
      <button type="button" className={headerButton} onClick={() => notes.changeFontSize(-1)}>
        A-
      </button>
      <button type="button" className={headerButton} onClick={() => notes.changeFontSize(1)}>
        A+
      </button>
      <div className="relative" ref={menu.exportMenuWrapper}>
        <button
          type="button"
          onClick={menu.toggleExportMenu}
          className="inline-flex items-center gap-1 rounded-md border border-[var(--tv-border)] px-2 py-1 text-[10px] font-medium text-[#2d5ed6] hover:bg-[#eef2ff]"
        >
          Export Word
          <ChevronDown className="h-3 w-3" />
        </button>
        {menu.exportMenuOpen && exportMenu}
      </div>
    </div>
  );
});

const NoteToolbar = memo(function NoteToolbar({
  notes,
  researchPanel,
  labelButtons,
  sidePdfButton,
}: ToolbarProps) {
  const { editor, links } = notes;
  return (
    <div className="mb-4 flex max-w-full flex-wrap items-center gap-0.5 rounded-lg bg-[var(--tv-surface)] p-1">
      {formats.map(([command, text, style]) => (
        <button
          key={command}
          type="button"
          onMouseDown={keepEditorFocus}
          onClick={() => notes.applyFormat(command)}
          className={`rounded px-2 py-1 text-[12px] ${style} text-[#6b6b6b] hover:bg-[#eaeae8]`}
        >
          {text}
        </button>
      ))}
      <Separator />
      {labelButtons}
      <Separator />
      <button
        type="button"
        onMouseDown={(event) => {
          event.preventDefault();
          editor.saveSelection();
        }}
        onClick={() => links.openLinkDialog()}
        className="rounded px-2 py-1 text-[12px] text-[#6b6b6b] hover:bg-[#eaeae8]"
      >
        + Link
      </button>
      <Separator />
      {sidePdfButton}
      <Separator />
      <button
        type="button"
        onMouseDown={keepEditorFocus}
        onClick={researchPanel.toggleResearchPanel}
        title="Toggle research panel (Cmd+Shift+E on Mac / Ctrl+E on Windows/Linux)"
        className="inline-flex items-center gap-1 rounded px-2 py-1 text-[11px] font-medium text-[#6b6b6b] hover:bg-[#eaeae8]"
      >
        {researchPanel.researchPanelOpen ? (
          <PanelRightClose className="h-3.5 w-3.5" />
        ) : (
          <PanelRightOpen className="h-3.5 w-3.5" />
        )}
        Panel
      </button>
    </div>
  );
});

const EditorArea = memo(function EditorArea({
  notes,
  onLabelSpanClick,
  onCaseChip,
  labelName,
}: EditorAreaProps) {
  const { editor, images, popover } = notes;
  const fontSize = notes.editorFontSize || 16;
  return (
    <div
      ref={editor.editorRef}
      contentEditable
      suppressContentEditableWarning
      className="editor-area scroll-area flex-1 overflow-y-auto px-7 pb-10"
      style={{ "--tv-editor-size": `${fontSize}px` } as CSSProperties}
      onInput={editor.saveNoteBody}
      onBlur={editor.saveNoteBody}
      onKeyDown={notes.onEditorKeyDown}
      onPaste={notes.onEditorPaste}
      onClick={(event) =>
        routeEditorClick(event, editor.editorRef.current, {
          selectImage: images.selectImage,
          onLabelSpanClick: onLabelSpanClick ?? nothing,
          openLinkPopover: (link, x, y) => popover.openPopover("link", link, x, y),
          openAddress,
          onCaseChip: onCaseChip ?? nothing,
          deselectImage: images.deselectImage,
        })
      }
      onMouseOver={(event) =>
        routeEditorHover(event.target, editor.editorRef.current, labelName ?? nothing)
      }
    />
  );
});

/** The shown note: header, toolbar and the editor. */
export function NoteSection(props: NoteSectionProps) {
  const { note, notes } = props;
  if (!note) return null;

  return (
    <section className="flex min-h-0 min-w-0 flex-1 flex-col" style={columnHeight}>
      <div className="tessivar-editor-header px-7 pt-5">
        <input
          className="mb-1 w-full border-none bg-transparent text-[22px] font-semibold leading-tight text-[#1a1a1a] outline-none placeholder:text-[#9a9a9a]"
          placeholder="Note title"
          value={typeof note.title === "string" ? note.title : ""}
          onChange={(event) => notes.renameNote(event.target.value)}
        />
        <div className="mb-4 flex flex-wrap items-center justify-between gap-2 text-[11px] text-[#444]">
          <span>Updated {localDateTime(note.updatedAt)}</span>
          <HeaderButtons notes={notes} exportMenu={props.exportMenu} />
        </div>
        <NoteToolbar
          notes={notes}
          researchPanel={props.researchPanel}
          labelButtons={props.labelButtons}
          sidePdfButton={props.sidePdfButton}
        />
      </div>
      <EditorArea
        notes={notes}
        onLabelSpanClick={props.onLabelSpanClick}
        onCaseChip={props.onCaseChip}
        labelName={props.labelName}
      />
    </section>
  );
}
