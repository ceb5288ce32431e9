"""A replace by pattern over a workbook, as the tests of patterns and of
their replacements make it."""


def replace_by_pattern(velto, book, pattern, replacement, case_sensitive=True, whole_cell=False):
    options = velto.ReplaceOptions()
    options.regex_key = True
    options.case_sensitive = case_sensitive
    options.match_entire_cell_contents = whole_cell
    return book.replace(pattern, replacement, options)


def replaced_cell(velto, book, pattern, replacement, text, case_sensitive=True):
    """A1 holding `text` after the replace, and the count the replace gave."""
    cell = book.worksheets[0].vevad.get("A1")
    cell.put_value(text)
    count = replace_by_pattern(velto, book, pattern, replacement, case_sensitive)
    return cell, count
