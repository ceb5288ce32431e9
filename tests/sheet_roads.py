"""What the roads through a sheet's comments, links and protection share: a
new workbook and its first sheet, and the entry points a road reached, read
from the stand-in's call log."""
import pytest

ROOT = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_"
DELEGATES = {
    "Comment": "Comment_887196B7", "CommentCollection": "CommentC_F63478F7",
    "ThreadedComment": "Threaded_97E79F80", "ThreadedCommentCollection": "Threaded_19A30742",
    "ThreadedCommentAuthorCollection": "Threaded_44D9513F",
    "Hyperlink": "Hyperlin_35864FCA", "HyperlinkCollection": "Hyperlin_7BC149BE",
    "ExternalLink": "External_FEF1314E", "ExternalLinkCollection": "External_C072FCC5",
    "Protection": "Protecti_E82F90DE", "ProtectedRange": "Protecte_D6B1EFD9",
    "ProtectedRangeCollection": "Protecte_B8B60824", "WriteProtection": "WritePro_B5279791",
}


@pytest.fixture
def calls(standin):
    """The calls since the last look (or since the fixture was made) on the
    delegate classes above, as (type, member, decoded arguments after the
    object's handle), of one type when it is named; releases are left out."""
    standin.clear_log()
    owners = {ROOT + v + ".": k for k, v in DELEGATES.items()}

    def log(owner=None):
        out = []
        for member, args in standin.call_log():
            for prefix, name in owners.items():
                if member.startswith(prefix) and owner in (None, name):
                    out.append((name, member[len(prefix):], args[1:]))
        standin.clear_log()
        return out

    return log


@pytest.fixture
def book(velto):
    return velto.Workbook()


@pytest.fixture
def sheet(book):
    return book.worksheets[0]
